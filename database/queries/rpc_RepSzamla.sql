-- Rows of report Rep009, the invoice summary per customer printed by the
-- invoicing dialog: the tickets not invoiced yet that the ticket query's
-- filters and the chosen month (HONAP) select, by customer, with the
-- customer's invoicing data. The dialog passes the keys it counted
-- (KULCSOK, after the filters), so that the print shows exactly the tickets
-- it then registers; printed from the ticket query, without keys, the
-- filters alone select.
-- IDOSZAK names the invoiced period (year and month) for the page heading.
-- VAT is gross - net.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, FIZET 8, SZAMLAZ 8, AKTEV 8, HONAP 8, LOGIN 8, SZAMLASZAM 8, KULCSOK 8;
SELECT Q.*, Q.BRUTTO - Q.NETTO AS AFA
FROM (
  SELECT B.*,
@include TermJegyBrutto
         AS BRUTTO
  FROM (
    SELECT J.UGYFID, U.NEV AS UGYFNEV, U.IRSZ, U.VAROS, U.CIM, U.ADOSZAM, U.SZLASZAM AS UGYFSZLA,
           J.TERMJEGYID, J.NYVDATUM, J.HATARIDO, T.NEV AS TERMNEV,
           'RAL ' || COALESCE(A.RAL, '') || ' ' || COALESCE(A.TIPUS, '') AS FESTEK,
           J.MENNY, COALESCE(J.AR, 0) AS NETTO, J.AFAK,
           CAST(:SZAMLASZAM AS VARCHAR(20)) AS SZAMLASZAM, CAST(:LOGIN AS VARCHAR(64)) AS NYOMTATTA,
           COALESCE(CAST(:AKTEV AS VARCHAR(4)) || '. ', '') || COALESCE(LOWER(M.KODENEV), 'minden hónap') AS IDOSZAK
    FROM TERMJEGY J
    JOIN UGYFEL U ON U.UGYFID = J.UGYFID
    JOIN TERMEK T ON T.TERMID = J.TERMID
    LEFT JOIN ANYAGKESZL A ON A.ANYAGKID = J.ANYAGKID
    LEFT JOIN KODSZOT M ON M.KODTIP = '05' AND M.KODERT = CAST(:HONAP AS VARCHAR(10))
    WHERE
@include TermJegySzamlazhato

      AND
@include TermJegySzuro
      AND (CAST(:KULCSOK AS TEXT) IS NULL OR
@include TermJegyKulcsok
          )
  ) B
) Q
ORDER BY COALESCE(Q.UGYFNEV, '') COLLATE hu, Q.UGYFID, Q.NYVDATUM, Q.TERMJEGYID;
