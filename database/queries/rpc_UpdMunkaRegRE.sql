-- Takes the ticket off the work program. The position given is the next
-- free one, so every ticket in the program stands before it. Gives back the
-- ticket it took off.
PARAMETERS TERMJEGYID 3, SORSZAM 2;
UPDATE TERMJEGY
SET SORSZAM = NULL
WHERE TERMJEGYID = :TERMJEGYID AND COALESCE(SORSZAM, 0) < :SORSZAM
RETURNING TERMJEGYID;
