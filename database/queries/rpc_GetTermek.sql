-- One product sheet by its key, every column under its field name.
PARAMETERS TERMID 3;
SELECT TERMID, UGYFID, VONDAT, NEV, EGYSAR, GARN, MEGJ, ADATUM, LOGIN
FROM TERMEK
WHERE TERMID = :TERMID;
