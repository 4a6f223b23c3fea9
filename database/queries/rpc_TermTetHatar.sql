-- What an element's new price and wage per piece would make of the figures
-- the price update writes: the product's price (the sum of the product's
-- other elements and this one), the largest gross value of its tickets not
-- yet invoiced, and the largest wage registered on this element. The element
-- screen refuses an element that would make one of them too large to store.
-- A new element has no TERMTID yet (0 matches none).
PARAMETERS TERMID 3, TERMTID 3, EGYSAR 5, BER 5;
SELECT P.AR,
       (SELECT MAX(ABS((COALESCE(J.MENNY, 0) * P.AR + COALESCE(J.ENGFELAR, 0))
                       * (CAST(COALESCE(J.AFAK, 0) AS DOUBLE PRECISION) / 100 + 1)))
        FROM TERMJEGY J
        WHERE J.TERMID = :TERMID AND COALESCE(J.SZAMLAZ, 'n') <> 'y') AS JEGYMAX,
       (SELECT MAX(ABS((COALESCE(M.MENNY, 0) - COALESCE(M.SELEJT, 0)) * CAST(:BER AS DOUBLE PRECISION)))
        FROM TERMMOZG M
        WHERE M.TERMTID = COALESCE(CAST(:TERMTID AS INTEGER), 0)) AS BERMAX
FROM (SELECT COALESCE((SELECT SUM(E.EGYSAR) FROM TERMTETEL E
                       WHERE E.TERMID = :TERMID AND E.TERMTID <> COALESCE(CAST(:TERMTID AS INTEGER), 0)), 0)
             + CAST(:EGYSAR AS DOUBLE PRECISION) AS AR) P;
