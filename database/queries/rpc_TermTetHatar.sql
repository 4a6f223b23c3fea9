-- What an element's new price and wage per piece would make of the figures
-- the price update writes: the product's price (the sum of the product's
-- other elements and this one), the largest gross value of its tickets not
-- yet invoiced (net and gross as the price update and the ticket screen
-- compute them), and the largest wage registered on this element. The element
-- screen refuses an element that would make one of them too large to store.
-- A new element has no TERMTID yet (0 matches none).
PARAMETERS TERMID 3, TERMTID 3, EGYSAR 5, BER 5;
SELECT T.EGYSAR AS AR,
       (SELECT MAX(ABS(
@include TermJegyBrutto
               ))
        FROM (SELECT
@include TermJegyNetto
                     AS NETTO, J.AFAK
              FROM TERMJEGY J
              WHERE J.TERMID = :TERMID AND COALESCE(J.SZAMLAZ, 'n') <> 'y') B) AS JEGYMAX,
       (SELECT MAX(ABS((COALESCE(M.MENNY, 0) - COALESCE(M.SELEJT, 0)) * CAST(:BER AS DOUBLE PRECISION)))
        FROM TERMMOZG M
        WHERE M.TERMTID = COALESCE(CAST(:TERMTID AS INTEGER), 0)) AS BERMAX
FROM (SELECT COALESCE((SELECT SUM(E.EGYSAR) FROM TERMTETEL E
                       WHERE E.TERMID = :TERMID AND E.TERMTID <> COALESCE(CAST(:TERMTID AS INTEGER), 0)), 0)
             + CAST(:EGYSAR AS DOUBLE PRECISION) AS EGYSAR) T;
