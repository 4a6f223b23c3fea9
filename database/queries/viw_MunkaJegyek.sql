-- Daily work program, tickets: the tickets the filters of the ticket query
-- select, with their place in the work program when they have one. Column 1
-- is the ticket number, which a double-click puts into the program.
-- A filter that is empty (or 0) selects everything: customer, product and
-- paint by key, the deadline as a lower bound, the paid and invoiced flags by
-- equality, the year of the day the work was taken in (NYVDATUM).
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, FIZET 8, SZAMLAZ 8, AKTEV 8;
@sqlite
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
WHERE (COALESCE(CAST(:UGYFID AS INTEGER), 0) = 0 OR J.UGYFID = :UGYFID)
  AND (COALESCE(CAST(:TERMID AS INTEGER), 0) = 0 OR J.TERMID = :TERMID)
  AND (COALESCE(CAST(:ANYAGKID AS INTEGER), 0) = 0 OR J.ANYAGKID = :ANYAGKID)
  AND (:HATARIDO IS NULL OR J.HATARIDO >= :HATARIDO)
  AND (CAST(:FIZET AS VARCHAR(1)) IS NULL OR COALESCE(J.FIZET, 'n') = :FIZET)
  AND (CAST(:SZAMLAZ AS VARCHAR(1)) IS NULL OR COALESCE(J.SZAMLAZ, 'n') = :SZAMLAZ)
  AND (COALESCE(CAST(:AKTEV AS INTEGER), 0) = 0 OR CAST(SUBSTR(J.NYVDATUM, 1, 4) AS INTEGER) = CAST(:AKTEV AS INTEGER))
ORDER BY J.HATARIDO, J.TERMJEGYID;
@postgresql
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
WHERE (COALESCE(CAST(:UGYFID AS INTEGER), 0) = 0 OR J.UGYFID = :UGYFID)
  AND (COALESCE(CAST(:TERMID AS INTEGER), 0) = 0 OR J.TERMID = :TERMID)
  AND (COALESCE(CAST(:ANYAGKID AS INTEGER), 0) = 0 OR J.ANYAGKID = :ANYAGKID)
  AND (CAST(:HATARIDO AS DATE) IS NULL OR J.HATARIDO >= CAST(:HATARIDO AS DATE))
  AND (CAST(:FIZET AS VARCHAR(1)) IS NULL OR COALESCE(J.FIZET, 'n') = :FIZET)
  AND (CAST(:SZAMLAZ AS VARCHAR(1)) IS NULL OR COALESCE(J.SZAMLAZ, 'n') = :SZAMLAZ)
  AND (COALESCE(CAST(:AKTEV AS INTEGER), 0) = 0 OR CAST(EXTRACT(YEAR FROM J.NYVDATUM) AS INTEGER) = CAST(:AKTEV AS INTEGER))
ORDER BY J.HATARIDO, J.TERMJEGYID;
@both
