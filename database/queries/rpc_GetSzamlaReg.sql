-- Invoicing count: the invoiceable, printable tickets of the ticket query's
-- filters and the chosen month, one row each with its net value, and their
-- number first in every row. The invoicing dialog keeps these keys and nets
-- when it prints: rpc_RepSzamla prints exactly them and rpc_UpdSzamlaReg
-- registers exactly them (KULCSOK).
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, FIZET 8, SZAMLAZ 8, AKTEV 8, HONAP 8;
SELECT COUNT(*) OVER () AS DARAB, J.TERMJEGYID, COALESCE(J.AR, 0) AS NETTO
FROM TERMJEGY J
JOIN UGYFEL U ON U.UGYFID = J.UGYFID
JOIN TERMEK T ON T.TERMID = J.TERMID
WHERE
@include TermJegySzamlazhato

  AND
@include TermJegySzuro
ORDER BY J.TERMJEGYID;
