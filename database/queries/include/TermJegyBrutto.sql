-- Gross amount of a ticket as the ticket screen computes it (TicketPrice),
-- from the columns NETTO (net) and AFAK (VAT %) of the row B below it:
-- net × (1 + VAT / 100), cleaned to a millionth, then rounded to a whole
-- number with halves to the even one (1,2 × 9 at 25 % is 13,5 and gives 14).
-- The server's ROUND of a double already rounds halves to even; the embedded
-- engine's rounds them away from zero, so there the half is tested. Ends in
-- the common part.
@sqlite
(SELECT CASE WHEN X.BX - FLOOR(X.BX) = 0.5 THEN FLOOR(X.BX) + ABS(CAST(FLOOR(X.BX) AS INTEGER) % 2)
             ELSE FLOOR(X.BX + 0.5) END
 FROM (SELECT ROUND((CAST(COALESCE(B.AFAK, 0) AS DOUBLE PRECISION) / 100 + 1) * B.NETTO * 1000000) / 1000000 AS BX) X)
@postgresql
ROUND(ROUND((CAST(COALESCE(B.AFAK, 0) AS DOUBLE PRECISION) / 100 + 1) * B.NETTO * 1000000) / 1000000)
@both
