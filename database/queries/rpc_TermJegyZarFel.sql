-- Releases the lock of rpc_TermJegyZar.
PARAMETERS TERMJEGYID 3;
@sqlite
SELECT CAST(:TERMJEGYID AS INTEGER) AS ZAR;
@postgresql
SELECT pg_advisory_unlock(6, CAST(:TERMJEGYID AS INTEGER)) AS ZAR;
@both
