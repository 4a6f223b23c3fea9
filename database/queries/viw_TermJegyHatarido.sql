-- Ticket query by deadline: the tickets of the ticket filter, the most
-- urgent first, with the paint, the place in the work program and the remark.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, FIZET 8, SZAMLAZ 8, AKTEV 8, HONAP 8, LOGIN 8, SZAMLASZAM 8;
SELECT J.TERMJEGYID AS "Jegyszám", U.NEV AS "Ügyfél", T.NEV AS "Termék",
       'RAL ' || COALESCE(A.RAL, '') || ' ' || COALESCE(A.TIPUS, '') AS "Alapanyag",
       J.MENNY AS "Mennyiség", J.HATARIDO AS "Határidő", J.SORSZAM AS "Munkaprogram", J.JELOL AS "Jelölés",
       J.MEGJ AS "Megjegyzés"
FROM TERMJEGY J
LEFT JOIN UGYFEL U ON U.UGYFID = J.UGYFID
LEFT JOIN TERMEK T ON T.TERMID = J.TERMID
LEFT JOIN ANYAGKESZL A ON A.ANYAGKID = J.ANYAGKID
WHERE
@include TermJegySzuro
ORDER BY J.HATARIDO, J.TERMJEGYID;
