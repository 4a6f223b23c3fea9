-- Invoicing count: the invoiceable, printable tickets of the ticket
-- query's filters and the chosen month, exactly those rpc_RepSzamla prints
-- and rpc_UpdSzamlaReg registers. Their number first; the sum of their keys
-- and of their net values tell the invoicing dialog whether the set is still
-- the one it printed.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, FIZET 8, SZAMLAZ 8, AKTEV 8, HONAP 8;
SELECT COUNT(*) AS DARAB, COALESCE(SUM(J.TERMJEGYID), 0) AS KULCSOK, COALESCE(SUM(COALESCE(J.AR, 0)), 0) AS NETTO
FROM TERMJEGY J
JOIN UGYFEL U ON U.UGYFID = J.UGYFID
JOIN TERMEK T ON T.TERMID = J.TERMID
WHERE
@include TermJegySzamlazhato

  AND
@include TermJegySzuro
;
