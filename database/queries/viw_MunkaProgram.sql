-- Daily work program, the program itself: the tickets put into it, in the
-- order of their positions. Column 1 is the ticket number, which a
-- double-click takes off the program. Customer, product, paint and the two
-- flags filter as on the ticket list; the year and the deadline do not, since
-- a ticket stays in the program until it is done, whenever it came in.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, FIZET 8, SZAMLAZ 8;
SELECT J.TERMJEGYID AS "Jegy",
       J.SORSZAM AS "Sorszám",
       U.NEV AS "Ügyfél",
       T.NEV AS "Termék",
       'RAL ' || COALESCE(A.RAL, '') || ' ' || COALESCE(A.TIPUS, '') AS "Festék",
       J.MENNY AS "Mennyiség",
       J.HATARIDO AS "Határidő",
       J.MEGJ AS "Megjegyzés"
FROM TERMJEGY J
JOIN UGYFEL U ON U.UGYFID = J.UGYFID
JOIN TERMEK T ON T.TERMID = J.TERMID
LEFT JOIN ANYAGKESZL A ON A.ANYAGKID = J.ANYAGKID
WHERE COALESCE(J.SORSZAM, 0) > 0
  AND (COALESCE(CAST(:UGYFID AS INTEGER), 0) = 0 OR J.UGYFID = :UGYFID)
  AND (COALESCE(CAST(:TERMID AS INTEGER), 0) = 0 OR J.TERMID = :TERMID)
  AND (COALESCE(CAST(:ANYAGKID AS INTEGER), 0) = 0 OR J.ANYAGKID = :ANYAGKID)
  AND (CAST(:FIZET AS VARCHAR(1)) IS NULL OR COALESCE(J.FIZET, 'n') = :FIZET)
  AND (CAST(:SZAMLAZ AS VARCHAR(1)) IS NULL OR COALESCE(J.SZAMLAZ, 'n') = :SZAMLAZ)
ORDER BY J.SORSZAM, J.TERMJEGYID;
