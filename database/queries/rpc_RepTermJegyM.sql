-- Rows of report Rep007 printed from the daily work program, whose filters
-- come in another order: the same tickets by customer as rpc_RepTermJegy.
-- The ticket filter is the ticket query's own (include/TermJegySzuro), the
-- gross amount the ticket screen's (include/TermJegyBrutto); a ticket number
-- or position (SORSZAM) other than 0 selects that one. VAT is gross - net.
PARAMETERS TERMJEGYID 3, UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, SORSZAM 2, FIZET 8, SZAMLAZ 8, AKTEV 8, HONAP 8, LOGIN 8;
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
    WHERE (COALESCE(CAST(:TERMJEGYID AS INTEGER), 0) = 0 OR J.TERMJEGYID = :TERMJEGYID)
      AND (COALESCE(CAST(:SORSZAM AS INTEGER), 0) = 0 OR J.SORSZAM = :SORSZAM)
      AND
@include TermJegySzuro
  ) B
) Q
ORDER BY COALESCE(Q.UGYFNEV, '') COLLATE hu, Q.UGYFID, Q.TERMJEGYID;
