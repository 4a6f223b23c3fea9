-- Wage query, totals: one row per employee and month of the chosen year and
-- month (of the day of work, MIKOR) with the registrations, the pieces made,
-- the scrap, the good pieces and the wage (to the fillér). An empty (or 0)
-- employee, year or month selects everything. The sums come first and the
-- names are joined to the few total rows afterwards.
PARAMETERS DOLGID 3, AKTEV 8, HONAP 8;
@sqlite
SELECT S.DOLGID AS "Azonosító",
       D.NEV AS "Dolgozó",
       S.EV AS "Év",
       COALESCE(K.KODENEV, CAST(S.HO AS VARCHAR(2))) AS "Hónap",
       S.DB AS "Regisztráció",
       S.MENNY AS "Mennyiség",
       S.SELEJT AS "Selejt",
       S.MENNY - S.SELEJT AS "Jó darab",
       ROUND(S.BER, 2) AS "Bér"
FROM (
  SELECT M.DOLGID, CAST(SUBSTR(M.MIKOR, 1, 4) AS INTEGER) AS EV, CAST(SUBSTR(M.MIKOR, 6, 2) AS INTEGER) AS HO,
         COUNT(*) AS DB, SUM(COALESCE(M.MENNY, 0)) AS MENNY, SUM(COALESCE(M.SELEJT, 0)) AS SELEJT,
         SUM(COALESCE(M.BER, 0)) AS BER
  FROM TERMMOZG M
  WHERE (COALESCE(CAST(:DOLGID AS INTEGER), 0) = 0 OR M.DOLGID = :DOLGID)
    AND (COALESCE(CAST(:AKTEV AS INTEGER), 0) = 0 OR CAST(SUBSTR(M.MIKOR, 1, 4) AS INTEGER) = CAST(:AKTEV AS INTEGER))
    AND (COALESCE(CAST(:HONAP AS INTEGER), 0) = 0 OR CAST(SUBSTR(M.MIKOR, 6, 2) AS INTEGER) = CAST(:HONAP AS INTEGER))
  GROUP BY M.DOLGID, CAST(SUBSTR(M.MIKOR, 1, 4) AS INTEGER), CAST(SUBSTR(M.MIKOR, 6, 2) AS INTEGER)
) S
JOIN DOLGOZO D ON D.DOLGID = S.DOLGID
LEFT JOIN KODSZOT K ON K.KODTIP = '05' AND K.KODERT = CAST(S.HO AS VARCHAR(2))
ORDER BY COALESCE(D.NEV, '') COLLATE hu, S.DOLGID, S.EV, S.HO;
@postgresql
WITH P AS (
  SELECT NULLIF(COALESCE(CAST(:DOLGID AS INTEGER), 0), 0) AS DOLGID,
         NULLIF(COALESCE(CAST(:AKTEV AS INTEGER), 0), 0) AS EV,
         NULLIF(COALESCE(CAST(:HONAP AS INTEGER), 0), 0) AS HO
), R AS (
  -- The year or the month as a range of days, so that the days are compared as they are stored.
  SELECT P.*,
         CASE WHEN P.EV IS NULL THEN DATE '0001-01-01' ELSE make_date(P.EV, COALESCE(P.HO, 1), 1) END AS TOL,
         CASE WHEN P.EV IS NULL THEN DATE '9999-12-31'
              WHEN P.HO IS NULL THEN make_date(P.EV + 1, 1, 1)
              ELSE CAST(make_date(P.EV, P.HO, 1) + INTERVAL '1 month' AS DATE) END AS IG
  FROM P
)
SELECT S.DOLGID AS "Azonosító",
       D.NEV AS "Dolgozó",
       CAST(EXTRACT(YEAR FROM S.HONAP) AS INTEGER) AS "Év",
       COALESCE(K.KODENEV, CAST(CAST(EXTRACT(MONTH FROM S.HONAP) AS INTEGER) AS VARCHAR(2))) AS "Hónap",
       S.DB AS "Regisztráció",
       S.MENNY AS "Mennyiség",
       S.SELEJT AS "Selejt",
       S.MENNY - S.SELEJT AS "Jó darab",
       CAST(ROUND(CAST(S.BER AS NUMERIC), 2) AS DOUBLE PRECISION) AS "Bér"
FROM (
  SELECT M.DOLGID, date_trunc('month', M.MIKOR) AS HONAP,
         COUNT(*) AS DB, SUM(COALESCE(M.MENNY, 0)) AS MENNY, SUM(COALESCE(M.SELEJT, 0)) AS SELEJT,
         SUM(COALESCE(M.BER, 0)) AS BER
  FROM TERMMOZG M, R
  -- Without a year every registration counts, one without a day too, as on the embedded engine.
  WHERE (R.EV IS NULL OR (M.MIKOR >= R.TOL AND M.MIKOR < R.IG))
    AND (R.DOLGID IS NULL OR M.DOLGID = R.DOLGID)
    -- A month without a year: that month of every year.
    AND (R.EV IS NOT NULL OR R.HO IS NULL OR EXTRACT(MONTH FROM M.MIKOR) = R.HO)
  GROUP BY M.DOLGID, date_trunc('month', M.MIKOR)
) S
JOIN DOLGOZO D ON D.DOLGID = S.DOLGID
LEFT JOIN KODSZOT K ON K.KODTIP = '05' AND K.KODERT = CAST(CAST(EXTRACT(MONTH FROM S.HONAP) AS INTEGER) AS VARCHAR(2))
ORDER BY COALESCE(D.NEV, '') COLLATE hu, S.DOLGID, S.HONAP;
@both
