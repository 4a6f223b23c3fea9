-- Puts a ticket not yet in the work program at the given position, for the
-- accepted proposal. Gives back the ticket: no row when it is gone or another
-- workstation put it on the program meanwhile.
PARAMETERS TERMJEGYID 3, SORSZAM 2;
UPDATE TERMJEGY
SET SORSZAM = :SORSZAM
WHERE TERMJEGYID = :TERMJEGYID AND COALESCE(SORSZAM, 0) = 0
RETURNING TERMJEGYID;
