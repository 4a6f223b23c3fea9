-- The product's price: the sum of its element prices, 0 without elements.
PARAMETERS TERMID 3;
SELECT COALESCE(SUM(EGYSAR), 0) AS EGYSAR
FROM TERMTETEL
WHERE TERMID = :TERMID;
