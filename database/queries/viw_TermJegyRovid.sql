-- Ticket query, short view: number, customer, product, quantity, deadline and
-- net value of the tickets of the ticket filter, latest first.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, FIZET 8, SZAMLAZ 8, AKTEV 8, HONAP 8, LOGIN 8, SZAMLASZAM 8;
SELECT J.TERMJEGYID AS "Jegyszám", U.NEV AS "Ügyfél", T.NEV AS "Termék", J.MENNY AS "Mennyiség",
       J.HATARIDO AS "Határidő", COALESCE(J.AR, 0) AS "Nettó"
FROM TERMJEGY J
LEFT JOIN UGYFEL U ON U.UGYFID = J.UGYFID
LEFT JOIN TERMEK T ON T.TERMID = J.TERMID
WHERE
@include TermJegySzuro
ORDER BY J.TERMJEGYID DESC;
