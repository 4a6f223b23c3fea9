-- Puts the ticket into the work program at the given position (a ticket
-- already in it moves there).
PARAMETERS TERMJEGYID 3, SORSZAM 2;
UPDATE TERMJEGY
SET SORSZAM = :SORSZAM
WHERE TERMJEGYID = :TERMJEGYID;
