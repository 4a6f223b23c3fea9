-- True when the work registration M falls into a month whose wages are
-- closed (BERZARAS): its wage stays as it was paid. The registration's day is
-- MIKOR. Ends in the common part.
@sqlite
EXISTS (SELECT 1 FROM BERZARAS Z WHERE Z.ZARVA = 'y'
        AND Z.EV = CAST(SUBSTR(M.MIKOR, 1, 4) AS INTEGER) AND Z.HO = CAST(SUBSTR(M.MIKOR, 6, 2) AS INTEGER))
@postgresql
EXISTS (SELECT 1 FROM BERZARAS Z WHERE Z.ZARVA = 'y'
        AND Z.EV = EXTRACT(YEAR FROM M.MIKOR) AND Z.HO = EXTRACT(MONTH FROM M.MIKOR))
@both
