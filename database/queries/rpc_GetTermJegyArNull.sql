-- How many tickets of the product, not yet invoiced, do not carry the net value
-- the ticket screen computes from the product's price: quantity times price
-- plus the price adjustment. Invoiced tickets keep their price.
PARAMETERS TERMID 3;
SELECT COUNT(*) AS DB
FROM TERMJEGY J
JOIN TERMEK T ON T.TERMID = J.TERMID
WHERE J.TERMID = :TERMID
  AND COALESCE(J.SZAMLAZ, 'n') <> 'y'
  AND (J.AR IS NULL
       OR J.AR <> COALESCE(J.MENNY, 0) * COALESCE(T.EGYSAR, 0) + COALESCE(J.ENGFELAR, 0));
