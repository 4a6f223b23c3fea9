-- The contract value of one piece of the product, the sum of its element
-- prices kept on the sheet; 0 while the sheet has no calculation.
PARAMETERS TERMID 3;
SELECT COALESCE(EGYSAR, 0) AS EGYSAR, NEV
FROM TERMEK
WHERE TERMID = :TERMID;
