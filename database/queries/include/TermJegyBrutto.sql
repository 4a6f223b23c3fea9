-- Gross amount of a ticket as the ticket screen computes it, from the columns
-- NETTO (net) and BX (net times 1 + VAT / 100) of the row below it: rounded to
-- a whole number with halves to the even one.
CASE WHEN B.BX - FLOOR(B.BX) = 0.5 THEN FLOOR(B.BX) + ABS(CAST(FLOOR(B.BX) AS INTEGER) % 2)
     ELSE FLOOR(B.BX + 0.5) END
