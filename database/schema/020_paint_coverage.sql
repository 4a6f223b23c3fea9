-- Coverage of each paint: the square metres one kilogram covers, from which
-- the consumption analysis reckons the paint a ticket's work needed. Existing
-- paints get the default of their type, by the rules of PaintCoverage.cpp
-- (the type in capitals, the first rule that fits).
@sqlite
ALTER TABLE ANYAGKESZL ADD COLUMN FEDES DOUBLE;
@postgresql
ALTER TABLE ANYAGKESZL ADD COLUMN IF NOT EXISTS FEDES DOUBLE PRECISION;
@both
UPDATE ANYAGKESZL
SET FEDES = CASE
    WHEN hu_upper(COALESCE(TIPUS, '')) LIKE '%CINK%' THEN 5
    WHEN hu_upper(COALESCE(TIPUS, '')) LIKE '%STRUKT%' OR hu_upper(COALESCE(TIPUS, '')) LIKE '%TEXT%' THEN 7
    WHEN hu_upper(COALESCE(TIPUS, '')) LIKE '%METÁL%' OR hu_upper(COALESCE(TIPUS, '')) LIKE '%METAL%' THEN 10
    WHEN hu_upper(COALESCE(TIPUS, '')) LIKE '%ALAPOZ%' OR hu_upper(COALESCE(TIPUS, '')) LIKE 'EP%' THEN 8
    ELSE 9.5
  END
WHERE FEDES IS NULL;
