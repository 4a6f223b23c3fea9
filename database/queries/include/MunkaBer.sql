-- The wage of a work registration as the work registration stores it: the
-- good pieces (made less scrap) times the element's wage per piece, to a
-- millionth, so that binary noise never tells a stored wage from a computed
-- one. The registration is M, its element E.
@sqlite
ROUND((COALESCE(M.MENNY, 0) - COALESCE(M.SELEJT, 0)) * COALESCE(E.BER, 0), 6)
@postgresql
CAST(ROUND(CAST((COALESCE(M.MENNY, 0) - COALESCE(M.SELEJT, 0)) * COALESCE(E.BER, 0) AS NUMERIC), 6) AS DOUBLE PRECISION)
@both
