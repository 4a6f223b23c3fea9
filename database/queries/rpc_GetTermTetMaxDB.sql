-- How many pieces of the element the ticket undertakes: the ticket's products
-- times the element's pieces in one product. No row (an element of another
-- product) reads as 0, no limit.
PARAMETERS TERMJEGYID 3, TERMTID 3;
SELECT COALESCE(J.MENNY, 0) * COALESCE(E.DB, 0) AS MAXDB
FROM TERMJEGY J
JOIN TERMTETEL E ON E.TERMID = J.TERMID
WHERE J.TERMJEGYID = :TERMJEGYID AND E.TERMTID = :TERMTID;
