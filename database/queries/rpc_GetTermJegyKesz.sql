-- Good pieces (made less scrap) of the element already registered on the
-- ticket, the registration being edited left out so that it does not count
-- against itself.
PARAMETERS TERMJEGYID 3, TERMTID 3, TERMMID 3;
SELECT COALESCE(SUM(COALESCE(M.MENNY, 0) - COALESCE(M.SELEJT, 0)), 0) AS KESZ
FROM TERMMOZG M
WHERE M.TERMJEGYID = :TERMJEGYID AND M.TERMTID = :TERMTID
  AND M.TERMMID <> COALESCE(CAST(:TERMMID AS INTEGER), 0);
