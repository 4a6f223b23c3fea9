-- Rows of report Rep007 printed from the ticket query: its tickets by
-- customer. The parameters are the ticket query's filters in their order.
-- The ticket filter is the ticket query's own (include/TermJegySzuro); the
-- invoice number matches anywhere in SZLASZ; LOGIN, always the
-- login name, only shows who printed.
-- VAT is gross - net.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, FIZET 8, SZAMLAZ 8, AKTEV 8, HONAP 8, LOGIN 8, SZAMLASZAM 8;
SELECT Q.*, Q.BRUTTO - Q.NETTO AS AFA
FROM (
  SELECT B.*,
@include TermJegyBrutto
         AS BRUTTO
  FROM (
    SELECT J.TERMJEGYID, J.UGYFID, U.NEV AS UGYFNEV, J.NYVDATUM, T.NEV AS TERMNEV,
           'RAL ' || COALESCE(A.RAL, '') || ' ' || COALESCE(A.TIPUS, '') AS FESTEK,
           J.MENNY, J.HATARIDO, COALESCE(J.AR, 0) AS NETTO, J.AFAK,
           COALESCE(J.SZAMLAZ, 'n') AS SZAMLAZ, COALESCE(J.FIZET, 'n') AS FIZET, J.SZLASZ,
           J.SORSZAM, J.MEGJ, CAST(:LOGIN AS VARCHAR(64)) AS NYOMTATTA
    FROM TERMJEGY J
    JOIN UGYFEL U ON U.UGYFID = J.UGYFID
    JOIN TERMEK T ON T.TERMID = J.TERMID
    LEFT JOIN ANYAGKESZL A ON A.ANYAGKID = J.ANYAGKID
    WHERE
@include TermJegySzuro
@sqlite
      AND (CAST(:SZAMLASZAM AS VARCHAR(20)) IS NULL OR INSTR(UPPER(COALESCE(J.SZLASZ, '')), UPPER(:SZAMLASZAM)) > 0)
@postgresql
      AND (CAST(:SZAMLASZAM AS VARCHAR(20)) IS NULL OR STRPOS(UPPER(COALESCE(J.SZLASZ, '')), UPPER(:SZAMLASZAM)) > 0)
@both
  ) B
) Q
ORDER BY COALESCE(Q.UGYFNEV, '') COLLATE hu, Q.UGYFID, Q.TERMJEGYID;
