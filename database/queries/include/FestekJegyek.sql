-- The paint figures of each ticket that has work registered on it or paint
-- issued to it, for the consumption analysis: the common table expressions
-- P (the filters), RM (registrations), AM (movements) and FJ (one row per
-- ticket), taken in after WITH. What counts:
-- - The need is in the ticket's paint (TERMJEGY.ANYAGKID): the good pieces
--   registered (made less scrap) times the element's surface of one piece
--   (TERMTETEL.M2), divided by the paint's coverage (ANYAGKESZL.FEDES, m²/kg).
--   Paint spent on scrapped pieces is no need, so it shows in the variance.
-- - The actual is the ticket's paint issued to the ticket (movement kind "3")
--   less what came back from it (kind "4"). Other paints booked on the ticket
--   are shown apart (MASFESTEK) and left out of the comparison.
-- - A ticket's figures belong to one month: that of its last registration
--   (MIKOR), or of its last movement (ADATUM, the day it was booked) when it
--   has no registration, so that the need and the paint it took never fall
--   into different months.
-- - ALLAPOT: '' both registered and issued, with a coverage (the variance is
--   reckoned); 'K' paint moved but no registration; 'R' registered but no
--   issue of its paint; 'F' the paint has no coverage.
-- Filters: part of the RAL number in either letter case, the year and the
-- month of the ticket's month; empty selects everything. Ends in the common part.
P AS (
  SELECT '%' || REPLACE(REPLACE(REPLACE(hu_upper(CAST(:RAL AS VARCHAR(12))), '!', '!!'), '%', '!%'), '_', '!_') || '%' AS RAL,
         NULLIF(COALESCE(CAST(:AKTEV AS INTEGER), 0), 0) AS EV,
         NULLIF(COALESCE(CAST(:HONAP AS INTEGER), 0), 0) AS HO
),
RM AS (
  SELECT M.TERMJEGYID,
         SUM(COALESCE(M.MENNY, 0) - COALESCE(M.SELEJT, 0)) AS JODB,
         SUM(COALESCE(M.SELEJT, 0)) AS SELEJT,
         SUM((COALESCE(M.MENNY, 0) - COALESCE(M.SELEJT, 0)) * COALESCE(E.M2, 0)) AS FELULET,
         MAX(M.MIKOR) AS UTOLSO
  FROM TERMMOZG M
  LEFT JOIN TERMTETEL E ON E.TERMTID = M.TERMTID
  GROUP BY M.TERMJEGYID
),
AM AS (
  SELECT G.TERMJEGYID,
         SUM(CASE WHEN G.MOZG = '3' AND G.ANYAGKID = J.ANYAGKID THEN COALESCE(G.MENNY, 0) ELSE 0 END) AS KIADVA,
         SUM(CASE WHEN G.MOZG = '4' AND G.ANYAGKID = J.ANYAGKID THEN COALESCE(G.MENNY, 0) ELSE 0 END) AS VISSZA,
         SUM(CASE WHEN G.ANYAGKID = J.ANYAGKID THEN 0 WHEN G.MOZG = '4' THEN -COALESCE(G.MENNY, 0)
                  ELSE COALESCE(G.MENNY, 0) END) AS MASFESTEK,
         SUM(CASE WHEN G.MOZG = '3' AND G.ANYAGKID = J.ANYAGKID THEN 1 ELSE 0 END) AS KIADASOK,
         MAX(G.ADATUM) AS UTOLSO
  FROM ANYAGMOZG G
  JOIN TERMJEGY J ON J.TERMJEGYID = G.TERMJEGYID
  WHERE G.MOZG IN ('3', '4')
  GROUP BY G.TERMJEGYID
),
FJ AS (
  SELECT J.TERMJEGYID, J.UGYFID, J.TERMID, J.ANYAGKID, A.RAL, A.TIPUS, A.FEDES, A.EGYSAR,
         COALESCE(R.JODB, 0) AS JODB,
         COALESCE(R.SELEJT, 0) AS SELEJT,
         COALESCE(R.FELULET, 0) AS FELULET,
         CASE WHEN A.FEDES > 0 THEN COALESCE(R.FELULET, 0) / A.FEDES END AS IGENY,
         COALESCE(K.KIADVA, 0) AS KIADVA,
         COALESCE(K.VISSZA, 0) AS VISSZA,
         COALESCE(K.KIADVA, 0) - COALESCE(K.VISSZA, 0) AS TENY,
         COALESCE(K.MASFESTEK, 0) AS MASFESTEK,
@sqlite
         SUBSTR(COALESCE(R.UTOLSO, K.UTOLSO), 1, 4) || '.' || SUBSTR(COALESCE(R.UTOLSO, K.UTOLSO), 6, 2) AS HO,
@postgresql
         to_char(COALESCE(R.UTOLSO, K.UTOLSO), 'YYYY.MM') AS HO,
@both
         CASE WHEN R.TERMJEGYID IS NULL THEN 'K'
              WHEN COALESCE(K.KIADASOK, 0) = 0 THEN 'R'
              WHEN COALESCE(A.FEDES, 0) <= 0 THEN 'F'
              ELSE '' END AS ALLAPOT
  FROM TERMJEGY J
  LEFT JOIN RM R ON R.TERMJEGYID = J.TERMJEGYID
  LEFT JOIN AM K ON K.TERMJEGYID = J.TERMJEGYID
  LEFT JOIN ANYAGKESZL A ON A.ANYAGKID = J.ANYAGKID
  CROSS JOIN P
  WHERE (R.TERMJEGYID IS NOT NULL OR K.TERMJEGYID IS NOT NULL)
    AND (P.RAL IS NULL OR hu_upper(COALESCE(A.RAL, '')) LIKE P.RAL ESCAPE '!')
@sqlite
    AND (P.EV IS NULL OR CAST(SUBSTR(COALESCE(R.UTOLSO, K.UTOLSO), 1, 4) AS INTEGER) = P.EV)
    AND (P.HO IS NULL OR CAST(SUBSTR(COALESCE(R.UTOLSO, K.UTOLSO), 6, 2) AS INTEGER) = P.HO)
@postgresql
    AND (P.EV IS NULL OR EXTRACT(YEAR FROM COALESCE(R.UTOLSO, K.UTOLSO)) = P.EV)
    AND (P.HO IS NULL OR EXTRACT(MONTH FROM COALESCE(R.UTOLSO, K.UTOLSO)) = P.HO)
@both
)
