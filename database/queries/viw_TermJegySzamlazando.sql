-- Ticket query, tickets to invoice: the invoiceable tickets of the
-- ticket filter by customer, with net, VAT and gross, the rows the invoicing
-- dialog prints and registers (without its month). The flag boxes are not
-- offered in this view.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, FIZET 8, SZAMLAZ 8, AKTEV 8, HONAP 8, LOGIN 8, SZAMLASZAM 8;
SELECT Q.TERMJEGYID AS "Jegyszám", Q.UGYFNEV AS "Ügyfél", Q.TERMNEV AS "Termék", Q.NYVDATUM AS "Felvétel",
       Q.MENNY AS "Mennyiség", Q.NETTO AS "Nettó", Q.AFAK AS "ÁFA %", Q.BRUTTO - Q.NETTO AS "ÁFA",
       Q.BRUTTO AS "Bruttó", Q.SZLATIPNEV AS "Számla típusa"
FROM (
  SELECT B.*,
@include TermJegyBrutto
         AS BRUTTO
  FROM (
    SELECT J.TERMJEGYID, J.UGYFID, U.NEV AS UGYFNEV, T.NEV AS TERMNEV, J.NYVDATUM, J.MENNY,
           COALESCE(J.AR, 0) AS NETTO, J.AFAK,
           K.KODENEV AS SZLATIPNEV
    FROM TERMJEGY J
    JOIN UGYFEL U ON U.UGYFID = J.UGYFID
    JOIN TERMEK T ON T.TERMID = J.TERMID
    LEFT JOIN KODSZOT K ON K.KODTIP = '04' AND K.KODERT = J.SZLATIP
    WHERE
@include TermJegySzamlazhato

      AND
@include TermJegySzuro
  ) B
) Q
ORDER BY COALESCE(Q.UGYFNEV, '') COLLATE hu, Q.UGYFID, Q.TERMJEGYID;
