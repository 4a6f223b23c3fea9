-- The consumption analysis per colour (RAL number) and month, from FJ of
-- FestekJegyek: the common table expression SZ, taken in after it and a
-- comma. The need, the actual and the variance (in kg, per cent of the need,
-- and forints at each paint's unit price) count the tickets both registered
-- and issued; the paint moved to tickets without registration (KNELKUL) and
-- the need of registrations without an issue (RNELKUL) stand beside them.
-- Materialised, so that the server sums by hashing and sorts only the few
-- rows of the result. Ends in the common part.
SZ AS MATERIALIZED (
  SELECT F.HO, F.RAL,
         SUM(CASE WHEN F.ALLAPOT = '' THEN 1 ELSE 0 END) AS JEGYEK,
         SUM(CASE WHEN F.ALLAPOT = '' THEN F.IGENY END) AS IGENY,
         SUM(CASE WHEN F.ALLAPOT = '' THEN F.TENY END) AS TENY,
         SUM(CASE WHEN F.ALLAPOT = '' THEN F.TENY - F.IGENY END) AS ELTERES,
         SUM(CASE WHEN F.ALLAPOT = '' THEN (F.TENY - F.IGENY) * COALESCE(F.EGYSAR, 0) END) AS ELTFT,
         SUM(CASE WHEN F.ALLAPOT = 'K' THEN F.TENY END) AS KNELKUL,
         SUM(CASE WHEN F.ALLAPOT = 'R' THEN F.IGENY END) AS RNELKUL
  FROM FJ F
  GROUP BY F.HO, F.RAL
)
