-- The wage paid for one good piece of a product element.
PARAMETERS TERMTID 3;
SELECT COALESCE(BER, 0) AS BER
FROM TERMTETEL
WHERE TERMTID = :TERMTID;
