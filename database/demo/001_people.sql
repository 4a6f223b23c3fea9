-- The staff of the demo plant; their positions (code type 03) come with the
-- code values.
INSERT INTO DOLGOZO (DOLGID, LOGNEV, BEOSZT, NEV, VAROS, IRSZ, CIM, TEL, MEGJ, ADATUM, LOGIN)
VALUES (1, 'ADMIN', '3', 'Kovács Erzsébet', 'Szeged', '6723', 'Csongrádi sugárút 61.', '+36 30 418 2273', 'Irodavezető, a rendszer gazdája', '2024-09-02', 'ADMIN');
INSERT INTO DOLGOZO (DOLGID, LOGNEV, BEOSZT, NEV, VAROS, IRSZ, CIM, TEL, MEGJ, ADATUM, LOGIN)
VALUES (2, 'VARGAL', '6', 'Varga László', 'Szeged', '6791', 'Széksósi út 14.', '+36 20 931 5408', NULL, '2024-09-02', 'ADMIN');
INSERT INTO DOLGOZO (DOLGID, LOGNEV, BEOSZT, NEV, VAROS, IRSZ, CIM, TEL, MEGJ, ADATUM, LOGIN)
VALUES (3, 'NAGYP', '1', 'Nagy Péter', 'Algyő', '6750', 'Kastélykert utca 9.', '+36 30 276 1184', 'Porszórásos festés', '2024-09-02', 'ADMIN');
INSERT INTO DOLGOZO (DOLGID, LOGNEV, BEOSZT, NEV, VAROS, IRSZ, CIM, TEL, MEGJ, ADATUM, LOGIN)
VALUES (4, 'SZABOI', '1', 'Szabó István', 'Domaszék', '6781', 'Petőfi utca 27.', '+36 70 512 6639', NULL, '2024-09-02', 'ADMIN');
INSERT INTO DOLGOZO (DOLGID, LOGNEV, BEOSZT, NEV, VAROS, IRSZ, CIM, TEL, MEGJ, ADATUM, LOGIN)
VALUES (5, 'TOTHG', '2', 'Tóth Gábor', 'Sándorfalva', '6762', 'Szabadság tér 3.', '+36 30 804 7751', 'Zsírtalanítás, foszfátozás', '2024-09-02', 'ADMIN');
INSERT INTO DOLGOZO (DOLGID, LOGNEV, BEOSZT, NEV, VAROS, IRSZ, CIM, TEL, MEGJ, ADATUM, LOGIN)
VALUES (6, 'HORVATHZS', '4', 'Horváth Zsuzsanna', 'Deszk', '6772', 'Tempfli tér 5.', '+36 20 367 9012', NULL, '2024-09-02', 'ADMIN');
INSERT INTO DOLGOZO (DOLGID, LOGNEV, BEOSZT, NEV, VAROS, IRSZ, CIM, TEL, MEGJ, ADATUM, LOGIN)
VALUES (7, 'MOLNARA', '5', 'Molnár Attila', 'Szeged', '6724', 'Kossuth Lajos sugárút 102.', '+36 70 245 3318', NULL, '2024-09-02', 'ADMIN');
