-- Whether a month's wages are closed (ZARVA 'y'), and who closed or reopened
-- it last, on which day. No row: the month was never closed.
PARAMETERS EV 2, HO 2;
SELECT EV, HO, ZARVA, ADATUM, LOGIN
FROM BERZARAS
WHERE EV = :EV AND HO = :HO;
