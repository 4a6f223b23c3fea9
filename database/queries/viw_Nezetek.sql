-- The saved views of one query screen: view number and the name the view
-- chooser shows.
PARAMETERS CSOP 8;
SELECT NEZAZ, NEV
FROM NEZET
WHERE KEPAZ = :CSOP
ORDER BY LENGTH(NEZAZ), NEZAZ;
