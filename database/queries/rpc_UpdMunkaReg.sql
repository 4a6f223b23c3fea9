-- Puts the ticket into the work program at the given position (a ticket
-- already in it moves there). Gives back the ticket it put there: no row when
-- the ticket is gone.
PARAMETERS TERMJEGYID 3, SORSZAM 2;
UPDATE TERMJEGY
SET SORSZAM = :SORSZAM
WHERE TERMJEGYID = :TERMJEGYID
RETURNING TERMJEGYID;
