-- The product's price becomes the sum of its element prices, computed in the
-- same statement so that it cannot lag behind the elements.
PARAMETERS TERMID 3, ADATUM 7, LOGIN 8;
UPDATE TERMEK
SET EGYSAR = (SELECT COALESCE(SUM(E.EGYSAR), 0) FROM TERMTETEL E WHERE E.TERMID = :TERMID),
    ADATUM = :ADATUM, LOGIN = :LOGIN
WHERE TERMID = :TERMID;
