-- Products a ticket may name: only those of the ticket customer, so with no
-- customer chosen the list is empty. Sheets without a calculated value are
-- offered too; the ticket screen warns about them itself.
PARAMETERS UGYFID 3;
SELECT TERMID, NEV
FROM TERMEK
WHERE UGYFID = :UGYFID
ORDER BY COALESCE(NEV, '') COLLATE hu, TERMID;
