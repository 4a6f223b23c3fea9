-- How many tickets of the product, not yet invoiced, do not carry the net value
-- the ticket screen computes from the product's price: quantity times price
-- plus the price adjustment (include/TermJegyNetto). Invoiced tickets keep
-- their price.
PARAMETERS TERMID 3;
SELECT COUNT(*) AS DB
FROM TERMJEGY J
JOIN TERMEK T ON T.TERMID = J.TERMID
WHERE J.TERMID = :TERMID
  AND COALESCE(J.SZAMLAZ, 'n') <> 'y'
  AND (J.AR IS NULL OR J.AR <>
@include TermJegyNetto
      );
