-- A null ANYAGKID lets the table hand out the next key; a given one is used.
-- The row gives back the key the paint got, so that its opening movement is
-- booked on this paint and not on whichever paint is newest.
PARAMETERS ANYAGKID 3, RAL 8, TIPUS 8, MENNY 5, EGYSAR 5, MEGJ 8, ADATUM 7,
           LOGIN 8, FEDES 5;
INSERT INTO ANYAGKESZL (ANYAGKID, RAL, TIPUS, MENNY, EGYSAR, MEGJ, ADATUM,
  LOGIN, FEDES)
VALUES (:ANYAGKID, :RAL, :TIPUS, :MENNY, :EGYSAR, :MEGJ, :ADATUM, :LOGIN, :FEDES)
RETURNING ANYAGKID;
