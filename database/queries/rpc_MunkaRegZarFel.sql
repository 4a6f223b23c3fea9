-- Releases the lock of rpc_MunkaRegZar.
@sqlite
SELECT 1 AS ZAR;
@postgresql
SELECT pg_advisory_unlock(16, 0) AS ZAR;
@both
