-- Every paint, named by its RAL number and type.
SELECT ANYAGKID, 'RAL ' || COALESCE(RAL, '') || ' ' || COALESCE(TIPUS, '') AS NEV
FROM ANYAGKESZL
ORDER BY RAL, TIPUS, ANYAGKID;
