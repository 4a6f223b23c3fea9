-- The reports a screen offers: report code and the name the report chooser
-- shows. Groups are screen ids written in either letter case (frm005, Frm005).
PARAMETERS CSOP 8;
SELECT LISTAKOD, NEV
FROM LISTA
WHERE UPPER(CSOP) = UPPER(CAST(:CSOP AS VARCHAR(10)))
ORDER BY SORREND, LISTAKOD;
