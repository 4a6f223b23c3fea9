-- Paint consumption, per colour (RAL number) and month: the need, the actual
-- and the variance of the tickets both registered and issued, and beside
-- them the paint moved without registration and the need of registrations
-- without an issue (include/FestekSzinHavi). Column 1 is the month, column 2
-- the colour, column 6 the variance in kg: the chart beside the grid and in
-- the workbook draws these.
PARAMETERS RAL 8, AKTEV 8, HONAP 8;
WITH
@include FestekJegyek
,
@include FestekSzinHavi
SELECT S.HO AS "Hónap",
       S.RAL AS "RAL",
       S.JEGYEK AS "Jegyek",
       ROUND(S.IGENY * 1000) / 1000 AS "Elméleti (kg)",
       ROUND(S.TENY * 1000) / 1000 AS "Tényleges (kg)",
       ROUND(S.ELTERES * 1000) / 1000 AS "Eltérés (kg)",
       CASE WHEN S.IGENY > 0 THEN ROUND(S.ELTERES / S.IGENY * 1000) / 10 END AS "Eltérés (%)",
       ROUND(S.ELTFT) AS "Eltérés (Ft)",
       ROUND(S.KNELKUL * 1000) / 1000 AS "Regisztráció nélkül kiadva (kg)",
       ROUND(S.RNELKUL * 1000) / 1000 AS "Kiadás nélkül regisztrálva (kg)"
FROM SZ S
ORDER BY S.HO, S.RAL;
