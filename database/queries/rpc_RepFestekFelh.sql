-- Report Rep020, paint consumption by month and colour: the figures of the
-- analysis's colour view (include/FestekSzinHavi) under plain names, grouped
-- by month. The filters arrive by position, as the screen lists them.
PARAMETERS RAL 8, AKTEV 8, HONAP 8;
WITH
@include FestekJegyek
,
@include FestekSzinHavi
SELECT S.HO, S.RAL, S.JEGYEK,
       ROUND(S.IGENY * 1000) / 1000 AS IGENY,
       ROUND(S.TENY * 1000) / 1000 AS TENY,
       ROUND(S.ELTERES * 1000) / 1000 AS ELTERES,
       CASE WHEN S.IGENY > 0 THEN ROUND(S.ELTERES / S.IGENY * 1000) / 10 END AS ELTSZAZ,
       ROUND(S.ELTFT) AS ELTFT,
       ROUND(S.KNELKUL * 1000) / 1000 AS KNELKUL,
       ROUND(S.RNELKUL * 1000) / 1000 AS RNELKUL
FROM SZ S
ORDER BY S.HO, S.RAL;
