-- How many work registrations on the product's elements carry a wage other
-- than the good pieces (made minus scrap) times the element's wage per piece.
PARAMETERS TERMID 3;
SELECT COUNT(*) AS DB
FROM TERMMOZG M
JOIN TERMTETEL E ON E.TERMTID = M.TERMTID
WHERE E.TERMID = :TERMID
  AND (M.BER IS NULL
       OR M.BER <>
@include MunkaBer
      );
