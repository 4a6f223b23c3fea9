-- Wage query, registrations: the work registered in the chosen year and month
-- (of the day of work, MIKOR), for one employee or all, with the wage each
-- earned. Column 1 is the key, column 2 the customer the work was for.
-- An empty (or 0) employee, year or month selects everything. Wages show
-- to the fillér, rates to four decimals.
PARAMETERS DOLGID 3, AKTEV 8, HONAP 8;
@sqlite
SELECT M.TERMMID AS "Azonosító",
       U.NEV AS "Ügyfél",
       M.MIKOR AS "Dátum",
       D.NEV AS "Dolgozó",
       M.TERMJEGYID AS "Jegy",
       COALESCE(T.NEV, '') || ' / ' || COALESCE(E.NEV, '') AS "Termék / termékelem",
       COALESCE(M.KORA, '') || ':' || COALESCE(M.KPERC, '') || '-' || COALESCE(M.BORA, '') || ':' || COALESCE(M.BPERC, '') AS "Munkaidő",
       M.MENNY AS "Mennyiség",
       M.SELEJT AS "Selejt",
       ROUND(E.BER, 4) AS "Darabbér",
       ROUND(M.BER, 2) AS "Bér"
FROM TERMMOZG M
JOIN DOLGOZO D ON D.DOLGID = M.DOLGID
JOIN TERMJEGY J ON J.TERMJEGYID = M.TERMJEGYID
LEFT JOIN UGYFEL U ON U.UGYFID = J.UGYFID
LEFT JOIN TERMTETEL E ON E.TERMTID = M.TERMTID
LEFT JOIN TERMEK T ON T.TERMID = E.TERMID
WHERE (COALESCE(CAST(:DOLGID AS INTEGER), 0) = 0 OR M.DOLGID = :DOLGID)
  AND (COALESCE(CAST(:AKTEV AS INTEGER), 0) = 0 OR CAST(SUBSTR(M.MIKOR, 1, 4) AS INTEGER) = CAST(:AKTEV AS INTEGER))
  AND (COALESCE(CAST(:HONAP AS INTEGER), 0) = 0 OR CAST(SUBSTR(M.MIKOR, 6, 2) AS INTEGER) = CAST(:HONAP AS INTEGER))
ORDER BY M.MIKOR, COALESCE(D.NEV, '') COLLATE hu, M.TERMMID;
@postgresql
WITH P AS (
  SELECT NULLIF(COALESCE(CAST(:DOLGID AS INTEGER), 0), 0) AS DOLGID,
         NULLIF(COALESCE(CAST(:AKTEV AS INTEGER), 0), 0) AS EV,
         NULLIF(COALESCE(CAST(:HONAP AS INTEGER), 0), 0) AS HO
), R AS (
  -- The year or the month as a range of days, so that the days are compared
  -- as they are stored; without a year every day counts, an empty one too.
  SELECT P.*,
         CASE WHEN P.EV IS NOT NULL THEN make_date(P.EV, COALESCE(P.HO, 1), 1) END AS TOL,
         CASE WHEN P.EV IS NULL THEN NULL
              WHEN P.HO IS NULL THEN make_date(P.EV + 1, 1, 1)
              ELSE CAST(make_date(P.EV, P.HO, 1) + INTERVAL '1 month' AS DATE) END AS IG
  FROM P
)
SELECT M.TERMMID AS "Azonosító",
       U.NEV AS "Ügyfél",
       M.MIKOR AS "Dátum",
       D.NEV AS "Dolgozó",
       M.TERMJEGYID AS "Jegy",
       COALESCE(T.NEV, '') || ' / ' || COALESCE(E.NEV, '') AS "Termék / termékelem",
       COALESCE(M.KORA, '') || ':' || COALESCE(M.KPERC, '') || '-' || COALESCE(M.BORA, '') || ':' || COALESCE(M.BPERC, '') AS "Munkaidő",
       M.MENNY AS "Mennyiség",
       M.SELEJT AS "Selejt",
       CAST(ROUND(CAST(E.BER AS NUMERIC), 4) AS DOUBLE PRECISION) AS "Darabbér",
       CAST(ROUND(CAST(M.BER AS NUMERIC), 2) AS DOUBLE PRECISION) AS "Bér"
FROM TERMMOZG M
JOIN DOLGOZO D ON D.DOLGID = M.DOLGID
JOIN TERMJEGY J ON J.TERMJEGYID = M.TERMJEGYID
LEFT JOIN UGYFEL U ON U.UGYFID = J.UGYFID
LEFT JOIN TERMTETEL E ON E.TERMTID = M.TERMTID
LEFT JOIN TERMEK T ON T.TERMID = E.TERMID
CROSS JOIN R
WHERE (R.EV IS NULL OR (M.MIKOR >= R.TOL AND M.MIKOR < R.IG))
  AND (R.DOLGID IS NULL OR M.DOLGID = R.DOLGID)
  -- A month without a year: that month of every year.
  AND (R.EV IS NOT NULL OR R.HO IS NULL OR EXTRACT(MONTH FROM M.MIKOR) = R.HO)
ORDER BY M.MIKOR, COALESCE(D.NEV, '') COLLATE hu, M.TERMMID;
@both
