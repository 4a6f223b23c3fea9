-- Ticket query, full view: the tickets of the ticket filter, latest first.
-- Column 1 is the key, 2 the customer and 3 the product, which the screen's
-- properties and delete rely on; the column names head the spreadsheet
-- analysis. Gross as the ticket screen computes it, VAT = gross - net.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, FIZET 8, SZAMLAZ 8, AKTEV 8, HONAP 8, LOGIN 8, SZAMLASZAM 8;
SELECT Q.TERMJEGYID AS "Jegyszám", Q.UGYFNEV AS "Ügyfél", Q.TERMNEV AS "Termék", Q.FESTEK AS "Alapanyag",
       Q.NYVDATUM AS "Felvétel", Q.MENNY AS "Mennyiség", Q.HATARIDO AS "Határidő", Q.NETTO AS "Nettó",
       Q.AFAK AS "ÁFA %", Q.BRUTTO - Q.NETTO AS "ÁFA", Q.BRUTTO AS "Bruttó", Q.SZLATIPNEV AS "Számla típusa",
       Q.SZLASZ AS "Számlaszám", Q.SZAMLAZ AS "Számlázva", Q.FIZET AS "Fizetve", Q.MEGJ AS "Megjegyzés"
FROM (
  SELECT B.*,
@include TermJegyBrutto
         AS BRUTTO
  FROM (
    SELECT J.TERMJEGYID, U.NEV AS UGYFNEV, T.NEV AS TERMNEV,
           'RAL ' || COALESCE(A.RAL, '') || ' ' || COALESCE(A.TIPUS, '') AS FESTEK,
           J.NYVDATUM, J.MENNY, J.HATARIDO, COALESCE(J.AR, 0) AS NETTO, J.AFAK,
           K.KODENEV AS SZLATIPNEV, J.SZLASZ, COALESCE(J.SZAMLAZ, 'n') AS SZAMLAZ,
           COALESCE(J.FIZET, 'n') AS FIZET, J.MEGJ
    FROM TERMJEGY J
    LEFT JOIN UGYFEL U ON U.UGYFID = J.UGYFID
    LEFT JOIN TERMEK T ON T.TERMID = J.TERMID
    LEFT JOIN ANYAGKESZL A ON A.ANYAGKID = J.ANYAGKID
    LEFT JOIN KODSZOT K ON K.KODTIP = '04' AND K.KODERT = J.SZLATIP
    WHERE
@include TermJegySzuro
  ) B
) Q
ORDER BY Q.TERMJEGYID DESC;
