-- Invoicing registration: the tickets rpc_GetSzamlaReg counts become
-- invoiced with the invoice number (an invoice number left empty keeps the
-- one the ticket had). Tells the keys and net values it registered, which
-- the invoicing dialog compares with what it printed.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, FIZET 8, SZAMLAZ 8, AKTEV 8, HONAP 8, SZAMLASZAM 8, ADATUM 7, LOGIN 8;
UPDATE TERMJEGY AS J
SET SZAMLAZ = 'y', SZLASZ = COALESCE(CAST(:SZAMLASZAM AS VARCHAR(20)), J.SZLASZ), ADATUM = :ADATUM,
    LOGIN = :LOGIN
WHERE
@include TermJegySzamlazhato
  AND EXISTS (SELECT 1 FROM UGYFEL U WHERE U.UGYFID = J.UGYFID)
  AND EXISTS (SELECT 1 FROM TERMEK T WHERE T.TERMID = J.TERMID)
  AND
@include TermJegySzuro
RETURNING TERMJEGYID, COALESCE(AR, 0) AS NETTO;
