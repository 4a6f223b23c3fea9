-- Daily work program, tickets: the tickets the filters of the ticket query
-- select, with their place in the work program when they have one. Column 1
-- is the ticket number, which a double-click puts into the program.
-- The ticket filter is the ticket query's own (include/TermJegySzuro); the
-- work program sets no month, so HONAP stays empty and selects every month.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, FIZET 8, SZAMLAZ 8, AKTEV 8, HONAP 8;
SELECT J.TERMJEGYID AS "Jegy",
       U.NEV AS "Ügyfél",
       T.NEV AS "Termék",
       'RAL ' || COALESCE(A.RAL, '') || ' ' || COALESCE(A.TIPUS, '') AS "Festék",
       J.MENNY AS "Mennyiség",
       J.NYVDATUM AS "Felvétel",
       J.HATARIDO AS "Határidő",
       J.SORSZAM AS "Munkaprogram",
       J.MEGJ AS "Megjegyzés"
FROM TERMJEGY J
JOIN UGYFEL U ON U.UGYFID = J.UGYFID
JOIN TERMEK T ON T.TERMID = J.TERMID
LEFT JOIN ANYAGKESZL A ON A.ANYAGKID = J.ANYAGKID
WHERE
@include TermJegySzuro
ORDER BY J.HATARIDO, J.TERMJEGYID;
