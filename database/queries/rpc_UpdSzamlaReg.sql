-- Invoicing registration: the printed tickets (KULCSOK, kept from
-- rpc_GetSzamlaReg at the print) that are still invoiceable for the filters
-- become invoiced with the invoice number (an invoice number left empty
-- keeps the one the ticket had). Tells the keys and net values it
-- registered; the invoicing dialog keeps the registration only when they are
-- every printed ticket with the net it was printed with.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, FIZET 8, SZAMLAZ 8, AKTEV 8, HONAP 8, KULCSOK 8, SZAMLASZAM 8, ADATUM 7, LOGIN 8;
UPDATE TERMJEGY AS J
SET SZAMLAZ = 'y', SZLASZ = COALESCE(CAST(:SZAMLASZAM AS VARCHAR(20)), J.SZLASZ), ADATUM = :ADATUM,
    LOGIN = :LOGIN
WHERE
@include TermJegyKulcsok
  AND
@include TermJegySzamlazhato
  AND EXISTS (SELECT 1 FROM UGYFEL U WHERE U.UGYFID = J.UGYFID)
  AND EXISTS (SELECT 1 FROM TERMEK T WHERE T.TERMID = J.TERMID)
  AND
@include TermJegySzuro
RETURNING TERMJEGYID, COALESCE(AR, 0) AS NETTO;
