-- Net value of ticket J as the ticket screen computes it (TicketPrice): the
-- quantity times the product's value per piece T.EGYSAR plus the price
-- adjustment, cleaned to a millionth as the program cleans its amounts
-- (Money::clean), so that the binary noise of 9 × 1,2 neither makes a stored
-- net differ from it nor decides the half of the gross. Ends in the common part.
ROUND((COALESCE(J.MENNY, 0) * COALESCE(T.EGYSAR, 0) + COALESCE(J.ENGFELAR, 0)) * 1000000) / 1000000
