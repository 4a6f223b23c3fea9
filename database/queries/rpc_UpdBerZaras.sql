-- Closes (ZARVA 'y') or reopens ('n') a month's wages. Administrators only;
-- the history records each change with its login and time.
PARAMETERS EV 2, HO 2, ZARVA 8, ADATUM 7, LOGIN 8;
INSERT INTO BERZARAS (EV, HO, ZARVA, ADATUM, LOGIN)
VALUES (:EV, :HO, :ZARVA, :ADATUM, :LOGIN)
ON CONFLICT (EV, HO) DO UPDATE SET ZARVA = excluded.ZARVA, ADATUM = excluded.ADATUM, LOGIN = excluded.LOGIN;
