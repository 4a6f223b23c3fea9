-- Registrations of one ticket are saved one workstation at a time: the server
-- holds this lock from before the saving transaction reads the quantities
-- until after it committed. The embedded engine's writing transaction is
-- exclusive by itself.
PARAMETERS TERMJEGYID 3;
@sqlite
SELECT CAST(:TERMJEGYID AS INTEGER) AS ZAR;
@postgresql
SELECT 1 AS ZAR FROM (SELECT pg_advisory_lock(6, CAST(:TERMJEGYID AS INTEGER))) L;
@both
