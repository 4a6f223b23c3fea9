-- How many work registrations on the product's elements carry a wage other
-- than the good pieces (made minus scrap) times the element's wage per piece:
-- DB those to recompute, ZARTDB those of months whose wages are closed, which
-- keep the wage they were paid.
PARAMETERS TERMID 3;
SELECT COALESCE(SUM(CASE WHEN W.ZART = 0 THEN 1 ELSE 0 END), 0) AS DB,
       COALESCE(SUM(W.ZART), 0) AS ZARTDB
FROM (SELECT CASE WHEN
@include BerHonapZart
             THEN 1 ELSE 0 END AS ZART
      FROM TERMMOZG M
      JOIN TERMTETEL E ON E.TERMTID = M.TERMTID
      WHERE E.TERMID = :TERMID
        AND (M.BER IS NULL
             OR M.BER <>
@include MunkaBer
            )) W;
